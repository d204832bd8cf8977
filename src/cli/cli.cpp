#include "cli/cli.h"

#include <filesystem>
#include <iostream>

namespace brimlow::cli {

std::string ProjectFolder(const std::string& dir) {
    std::filesystem::path path = std::filesystem::absolute(dir.empty() ? "." : dir);
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

void SetUpBackEnd(TSVNVersionControl& vc, TPlainCallback& callback, const TOptions& options,
                  const std::string& dir, TConsoleSink console) {
    callback.OnLog = [console = std::move(console)](TPlainCallback*, const std::string& text,
                                                    bool toConsole) {
        if (!toConsole) {
            std::cerr << text << std::flush;
        } else if (console) {
            console(text);
        }
    };
    vc.Callback = &callback;
    vc.SvnExe = options.SvnExe;
    vc.SetProjectPath(ProjectFolder(dir));
}

int Failure(const TSVNVersionControl& vc, const std::string& message) {
    std::cerr << "brimlow-cli: " << message << "\n" << vc.ErrorOutput << std::flush;
    return ExitFailure;
}

}  // namespace brimlow::cli
