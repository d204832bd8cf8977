// Batch of changes: placeholder until the batch lands.
#include "svn/svnversioncontrol.h"

namespace brimlow {

void TSVNVersionControl::BeginChanges() {}
void TSVNVersionControl::AddChange(const TFileStatus&) {}
bool TSVNVersionControl::ApplyChanges(const std::string&) { return false; }
bool TSVNVersionControl::GetOperations(TFileState, TFileAction, bool, std::vector<std::string>&) {
    return false;
}
bool TSVNVersionControl::RunChanges() { return false; }
void TSVNVersionControl::FreeChanges() { ChangeList.reset(); }

}  // namespace brimlow
