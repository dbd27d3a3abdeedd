// A file's versions as the history listings show them: each with a one-line
// summary of what replacing it changed ("PLU: 3 records changed, 1 added").
#pragma once

#include <string>
#include <vector>

#include "history/History.h"
#include "model_library/contract/EcrData.h"

namespace history {

struct ListedVersion {
  Version version;
  std::wstring strSummary;  // "" for a damaged version or a file of no register object
};

// The versions of the file `name` of the data folder, oldest first, damaged
// ones included. A sound version's summary tells what the next sound version
// changed, or for the newest what the current file changed ("file removed"
// when there is none). `data` is the file's register object, which a
// comparison loads (see CompareRegisterFiles); null for a file of no register
// object. Each pair of contents is compared once: the outcome is kept beside
// the versions and read back on later listings.
std::vector<ListedVersion> ListVersionsWithSummaries(CEcrData* data, const std::wstring& dataFolder,
                                                     const std::wstring& name);

}  // namespace history
