// A back end that does nothing, for tests to override the operations they need.
#pragma once

#include <string>

#include "core/versioncontrol.h"

namespace brimlow::test {

class TNullVersionControl : public TVersionControl {
public:
    bool GetStatus(TFileStatusList& /*list*/) override { return false; }
    bool GetLog(TChangeLogList& /*list*/) override { return false; }
    void BeginChanges() override {}
    void AddChange(const TFileStatus& /*fileStatus*/) override {}
    bool ApplyChanges(const std::string& /*comment*/) override { return false; }
    void GetKnownProperties(TStringList* /*list*/) override {}
    bool GetProperties(const std::string& /*path*/, TStringList& /*list*/) override {
        return false;
    }
    void SetProperties(const std::string& /*path*/, const TStringList& /*list*/) override {}
    void GetFileContent(const std::string& /*path*/, const std::string& /*revision*/,
                        std::string& /*content*/) override {}
};

}  // namespace brimlow::test
