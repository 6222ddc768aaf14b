// Listing the entries of one directory, one at a time.
//
// DirOpen starts a listing, DirNext returns its entries in the order the file system reports
// them ("." and ".." included, files and directories alike), DirClose ends it. A directory that
// does not exist gives a listing that is already at its end; other failures give null.
#pragma once

#include <cstddef>

namespace vocabrix {

struct DirEntry {
  int number = 0;       // running number in the listing, 1 for the first entry
  char name[256] = {};  // the entry's name, cut to 255 bytes
  std::size_t name_len = 0;
};

struct DirListing;

DirListing* DirOpen(const char* path);
// The next entry, or null at the end (and for a null listing). The entry stays valid until the
// next call on the same listing.
const DirEntry* DirNext(DirListing* listing);
void DirClose(DirListing* listing);

}  // namespace vocabrix
