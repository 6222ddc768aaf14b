/*
 * Maps errno values to fixed GBK causes, with separate tables for reading and writing; an errno
 * neither table knows falls back to strerror's words converted to GBK.
 */
#include "platform/text/FileErrors.h"

#include <cerrno>
#include <cstring>

#include "platform/text/Gbk.h"

namespace vocabrix {

namespace {

// The system's own words for errno `error` (GBK).
std::string SystemWords(int error) {
  // strerror's text is taken as UTF-8 and converted, so characters GBK lacks are dropped.
  return Utf8ToGbk(std::strerror(error));
}

}  // namespace

std::string ReadFailureCause(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "没有读取该文件的权限";
    case ENOENT:
      return "文件已不存在";
    case ENOTDIR:
      return "路径中有一项不是文件夹";
    case EISDIR:
    case EINVAL:
      return "该名称不是普通文件（而是文件夹、链接、设备或管道）";
    case EMLINK:
      return "该文件另有别的名称（硬链接），不能读取";
    case EAGAIN:
      return "文件正在被另一个程序改写";
    case ENODATA:
      return "单词文件中缺少这个单词，文件不完整";
    case EIO:
      return "磁盘读取出错";
    case ENOMEM:
      return "内存不足";
    default:
      // Unlike the write table, an unknown read errno gives the system's words alone, without a
      // leading cause.
      return SystemWords(error);
  }
}

std::string WriteFailureCause(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "没有写入该文件夹的权限";
    case EROFS:
      return "该文件夹在只读的磁盘上";
    case ENOENT:
      return "保存的文件夹不存在";
    case ENOTDIR:
      return "保存的路径中有一项不是文件夹";
    case ENOSPC:
    case EDQUOT:
      return "磁盘空间不足";
    case EFBIG:
      return "文件太大, 无法写入";
    case EISDIR:
      return "该名称已是一个文件夹";
    // Errno 0 has no system words, so the plain cause stands without brackets.
    case 0:
      return "无法写入该文件";
    default:
      return "无法写入该文件(" + SystemWords(error) + ")";
  }
}

}  // namespace vocabrix
