// Properties, content and info: placeholder until they land.
#include "svn/svndocuments.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

bool TSVNVersionControl::GetLog(TChangeLogList&) { return false; }
void TSVNVersionControl::GetKnownProperties(TStringList*) {}
bool TSVNVersionControl::GetProperties(const std::string&, TStringList&) { return false; }
void TSVNVersionControl::SetProperties(const std::string&, const TStringList&) {}
void TSVNVersionControl::GetFileContent(const std::string&, const std::string&, std::string&) {}
std::unique_ptr<TSvnInfo> TSVNVersionControl::GetSvnInfo() { return nullptr; }
std::string TSVNVersionControl::GetRepositoryURL(bool) { return {}; }
bool TSVNVersionControl::GetPathInfo(const std::string&, bool, bool&, std::uint32_t&) {
    return false;
}

}  // namespace brimlow
