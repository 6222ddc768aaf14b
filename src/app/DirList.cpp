/*
 * Wraps POSIX opendir/readdir in a heap-allocated listing that DirOpen creates, DirNext advances
 * and DirClose frees. The listing holds one DirEntry, which each DirNext call overwrites.
 */
#include "app/DirList.h"

#include <dirent.h>

#include <cerrno>
#include <string>

#include "platform/text/Gbk.h"

namespace vocabrix {

struct DirListing {
  std::string path;
  DIR* dir = nullptr;
  bool ended = false;
  DirEntry entry;
};

DirListing* DirOpen(const char* path) {
  if (!path) return nullptr;
  auto* listing = new DirListing;
  listing->path = path;
  // One trailing separator is dropped, so "dir/" and "dir" list the same entries.
  if (listing->path.size() > 1 && listing->path.back() == '/') listing->path.pop_back();
  // An empty path lists the current directory; "/" keeps its slash because of the size check
  // above.
  listing->dir = opendir(listing->path.empty() ? "." : listing->path.c_str());
  if (!listing->dir) {
    // ENOENT yields a listing with no DIR that is already ended, so DirClose has to allow a null
    // dir.
    if (errno == ENOENT) {
      listing->ended = true;
      return listing;
    }
    delete listing;
    return nullptr;
  }
  return listing;
}

const DirEntry* DirNext(DirListing* listing) {
  if (!listing || listing->ended) return nullptr;
  errno = 0;
  dirent* found = readdir(listing->dir);
  if (!found) {
    listing->ended = true;
    return nullptr;
  }
  DirEntry& entry = listing->entry;
  ++entry.number;
  CopyToField(entry.name, found->d_name);
  entry.name_len = FieldText(entry.name).size();
  return &entry;
}

void DirClose(DirListing* listing) {
  if (!listing) return;
  if (listing->dir) closedir(listing->dir);
  delete listing;
}

}  // namespace vocabrix
