// A back end on one working copy whose operation log, console and progress
// reports are recorded for the test to read.
#pragma once

#include <string>
#include <vector>

#include "svn/svnversioncontrol.h"

namespace brimlow::test {

class TRecordingBackEnd {
public:
    explicit TRecordingBackEnd(const std::string& projectPath) {
        Callback.OnLog = [this](TPlainCallback*, std::string_view text, bool toConsole) {
            (toConsole ? Console : Log) += text;
        };
        Callback.OnProgress = [this](TPlainCallback*, const std::string&, float fraction) {
            Progress.push_back(fraction);
        };
        Vc.Callback = &Callback;
        Vc.SetProjectPath(projectPath);
    }
    TRecordingBackEnd(const TRecordingBackEnd&) = delete;
    TRecordingBackEnd& operator=(const TRecordingBackEnd&) = delete;

    TPlainCallback Callback;
    TSVNVersionControl Vc;
    std::string Log;      // the operation log
    std::string Console;  // command echoes and svn's output
    std::vector<float> Progress;
};

}  // namespace brimlow::test
