// What the archive commands of vocabrix-cli share: the store over the archives' home, how
// an INDEX argument names an index file, the check of an archive's data file and the record of
// an archive entry.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CliCommand.h"
#include "study/ArchiveStore.h"

namespace vocabrix::cli {

// The store of the context's study home (CliContext::StudyHome, with the system clock); nullopt
// after printing why there is no study home.
std::optional<CArchiveStore> MakeStore(CliContext& context);

// The index file INDEX names: a path when it holds a '/', otherwise a name in study/, and a
// number (decimal digits) that no entry of study/ is named the archive at that place in the
// order archive list lists them, from 1. The path is resolved (symbolic links, "." and "..")
// and must lead to a file named "idx_..." directly in the study folder, so that no command reads
// a data file as a header, deletes it as an archive, or works on a copy kept elsewhere. False
// after printing why INDEX is refused.
bool ResolveIndex(CliContext& context, const CArchiveStore& store, std::string_view index,
                  std::string& path);

// The archives in the order archive list lists them; false after printing why the study folder
// cannot be listed (missing, not a folder, not readable): never an empty list for those.
bool ListForCommand(CliContext& context, const CArchiveStore& store,
                    std::vector<ArchiveEntry>& entries);

// Opens the archive INDEX names; false after printing why it could not be read.
bool OpenForCommand(CliContext& context, const CArchiveStore& store, std::string_view index,
                    StudyArchive& archive);

// True when the archive's data file is a regular file holding every record its header counts;
// false after printing what is wrong (the store itself reads only what the file holds).
bool CheckDataFile(CliContext& context, const StudyArchive& archive);

// Entries as records of index_path, name, category and created: one record, or a list.
void WriteEntries(RecordWriter& out, std::span<const ArchiveEntry> entries, bool as_list);

}  // namespace vocabrix::cli
