// mksample: writes a small sample dictionary, for running the program before the real data has
// been built. Usage: mksample OUTPUT.dll
#include <cstdio>

#include "DictWriter.h"

namespace {

// Categories as bits of d_class: 1 all, 2 high school, 4 CET-4, 8 CET-6, 16 postgraduate,
// 32 TOEFL, 64 GRE, 128 IELTS, 256 medicine, 512 trade, 1024 professional titles.
const vocabrix::DictWord kWords[] = {
    {1, "abandon", "XPbCndXn", 0, "vt.\\n放弃, 抛弃, 遗弃\\nn.\\n放任, 狂热", 1 | 2 | 4 | 16 | 32},
    {2, "ability", "XPbIlXtI", 0, "n.\\n能力, 才能", 1 | 2 | 4 | 128},
    {3, "abnormal", "CbPnOmXl", 0, "adj.\\n反常的, 不正常的", 1 | 4 | 8 | 256},
    {4, "aboard", "XPbOd", 0, "adv.\\n在船上, 在飞机上\\nprep.\\n在(船、飞机、车)上", 1 | 2 | 4},
    {5, "abroad", "XPbrOd", 0, "adv.\\n到国外, 在海外", 1 | 2 | 4 | 32},
    {6, "absorb", "XbPsOb", 0, "vt.\\n吸收, 吸引, 使全神贯注", 1 | 4 | 8 | 128},
    {7, "academic", "LCkXPdemIk", 0, "adj.\\n学院的, 学术的\\nn.\\n大学教师", 1 | 4 | 16 | 1024},
    {8, "account", "XPkaUnt", 0, "n.\\n账户, 描述, 理由\\nv.\\n说明, 解释", 1 | 2 | 4 | 512},
    {9, "acid", "PCsId", 0, "n.\\n酸\\nadj.\\n酸的, 尖刻的", 1 | 4 | 256},
    {10, "address", "XPdres", 0, "n.\\n地址, 演说\\nvt.\\n向...讲话, 处理", 1 | 2 | 4},
    {11, "benefit", "PbenIfIt", 0, "n.\\n利益, 好处\\nv.\\n有益于, 受益", 1 | 2 | 4 | 1024},
    {12, "brief", "briMf", 0, "adj.\\n简短的, 短暂的\\nn.\\n摘要", 1 | 4 | 8},
    {13, "candidate", "PkCndIdXt", 0, "n.\\n候选人, 应试者", 1 | 4 | 8 | 32},
    {14, "cargo", "PkAMgXU", 0, "n.\\n货物, 船货", 1 | 8 | 512},
    {15, "diagnose", "PdaIXgnXUz", 0, "vt.\\n诊断", 1 | 8 | 256 | 64},
    {16, "don't", "dXUnt", 0, "abbr.\\n不要(do not 的缩写)", 1 | 2},
    {17, "economy", "IPkQnXmI", 0, "n.\\n经济, 节约", 1 | 2 | 4 | 512},
    {18, "invoice", "PInvOIs", 0, "n.\\n发票, 发货单\\nvt.\\n开发票", 1 | 512},
    {19, "phenomenon", "fXPnQmInXn", 0, "n.\\n现象, 奇迹", 1 | 4 | 8 | 64 | 128},
    {20, "vaccine", "PvCksiMn", 0, "n.\\n疫苗\\nadj.\\n疫苗的", 1 | 256 | 64},
};

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the output path, is accepted. Bad usage exits with 2, and a failed write
  // exits with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: mksample OUTPUT.dll\n");
    return 2;
  }
  // The words are added in kWords' order, after Create and before Finish.
  vocabrix::DictWriter writer;
  bool ok = writer.Create(argv[1]);
  // The && chain skips every later call once a step has failed, so writer.error() holds the first
  // failure's message and Finish is never called on a broken run.
  for (const auto& word : kWords) ok = ok && writer.AddWord(word);
  ok = ok && writer.Finish();
  if (!ok) {
    std::fprintf(stderr, "mksample: %s\n", writer.error().c_str());
    return 1;
  }
  return 0;
}
