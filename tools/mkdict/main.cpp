// mkdict: builds the program's dictionary from ECDICT's SQLite database and prints a report.
// Usage: mkdict ECDICT.sqlite OUTPUT.dll
#include <cstdio>
#include <string>

#include "EcdictImport.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkdict ECDICT.sqlite OUTPUT.dll\n");
    return 2;
  }
  vocabrix::mkdict::ImportReport report;
  std::string error;
  if (!vocabrix::mkdict::BuildDictionary(argv[1], argv[2], report, error)) {
    std::fprintf(stderr, "mkdict: %s\n", error.c_str());
    return 1;
  }
  std::fputs(vocabrix::mkdict::FormatReport(report).c_str(), stdout);
  return 0;
}
