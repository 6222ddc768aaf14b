// Why a file could not be read or written, told to the learner in Chinese: the one table of errno
// causes that the review window, the Anki export and the study views all show. The texts are GBK
// and carry no final punctuation, so each caller puts them into its own sentence.
#pragma once

#include <string>

namespace vocabrix {

// The cause of a failed read from errno `error` ("没有读取该文件的权限"); an errno the table does
// not know gives the system's own words.
std::string ReadFailureCause(int error);

// The cause of a failed write from errno `error` ("磁盘空间不足"); an errno the table does not know
// gives "无法写入该文件" with the system's own words in brackets, and 0 gives "无法写入该文件".
std::string WriteFailureCause(int error);

}  // namespace vocabrix
