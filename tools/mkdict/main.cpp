// mkdict: builds the program's dictionary from ECDICT's SQLite database, with WordNet's exception
// lists merged into its inflected forms when their folder is given, and prints a report.
// Usage: mkdict [--wordnet DIR] ECDICT.sqlite OUTPUT.dll
#include <cstdio>
#include <string>
#include <string_view>

#include "EcdictImport.h"

int main(int argc, char** argv) {
  std::string wordnet;
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--wordnet") {
    wordnet = argv[2];
    first = 3;
  }
  if (argc - first != 2 || (first == 3 && wordnet.empty())) {
    std::fprintf(stderr, "usage: mkdict [--wordnet DIR] ECDICT.sqlite OUTPUT.dll\n");
    return 2;
  }
  vocabrix::mkdict::ImportReport report;
  std::string error;
  if (!vocabrix::mkdict::BuildDictionary(argv[first], argv[first + 1], report, error, wordnet)) {
    std::fprintf(stderr, "mkdict: %s\n", error.c_str());
    return 1;
  }
  std::fputs(vocabrix::mkdict::FormatReport(report).c_str(), stdout);
  return 0;
}
