/*
 * Checks the messages given to the learner when a file cannot be read or written. Each errno value
 * maps to one GBK message for reading and one for writing. Where no message of its own exists,
 * reading gives the plain English error text, and writing puts that text in parentheses after its
 * generic message.
 */
#include "platform/text/FileErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace vocabrix {
namespace {

// Each name also becomes the test's suffix, so names must be unique and use only letters, digits
// and underscores.
struct FileErrorCase {
  const char* name;
  int error;
  std::string read;   // GBK, as the learner reads it
  std::string write;  // GBK
};

class FileErrorsTest : public ::testing::TestWithParam<FileErrorCase> {};

// Both causes are checked for the same errno, so each row pins the two mappings together.
TEST_P(FileErrorsTest, GivesTheLearnersCauseForReadingAndWriting) {
  EXPECT_EQ(ReadFailureCause(GetParam().error), GetParam().read);
  EXPECT_EQ(WriteFailureCause(GetParam().error), GetParam().write);
}

// Zero is no error: reading gives "Success", and writing gives its generic message with nothing in
// parentheses.
INSTANTIATE_TEST_SUITE_P(
    Errnos, FileErrorsTest,
    ::testing::Values(
        FileErrorCase{"NoPermission", EACCES, "没有读取该文件的权限", "没有写入该文件夹的权限"},
        FileErrorCase{"NotPermitted", EPERM, "没有读取该文件的权限", "没有写入该文件夹的权限"},
        FileErrorCase{"Missing", ENOENT, "文件已不存在", "保存的文件夹不存在"},
        FileErrorCase{"NotAFolderOnThePath", ENOTDIR, "路径中有一项不是文件夹",
                      "保存的路径中有一项不是文件夹"},
        FileErrorCase{"AFolder", EISDIR, "该名称不是普通文件（而是文件夹、链接、设备或管道）",
                      "该名称已是一个文件夹"},
        FileErrorCase{"ReadOnlyDisk", EROFS, "Read-only file system", "该文件夹在只读的磁盘上"},
        FileErrorCase{"DiskFull", ENOSPC, "No space left on device", "磁盘空间不足"},
        FileErrorCase{"QuotaFull", EDQUOT, "Disk quota exceeded", "磁盘空间不足"},
        FileErrorCase{"TooBig", EFBIG, "File too large", "文件太大, 无法写入"},
        FileErrorCase{"DiskError", EIO, "磁盘读取出错", "无法写入该文件(Input/output error)"},
        FileErrorCase{"NoMemory", ENOMEM, "内存不足", "无法写入该文件(Cannot allocate memory)"},
        FileErrorCase{"Unknown", EXDEV, "Invalid cross-device link",
                      "无法写入该文件(Invalid cross-device link)"},
        FileErrorCase{"None", 0, "Success", "无法写入该文件"}),
    [](const ::testing::TestParamInfo<FileErrorCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vocabrix
