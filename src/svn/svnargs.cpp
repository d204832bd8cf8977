/*
 * Collects the parts of a command line in call order and renders them in two ways. Text joins them
 * in that order, with quotes where asked. Argv ignores the quoted flag and moves values and paths
 * behind the words and option values.
 */
#include "svn/svnargs.h"

namespace brimlow {

// Splits at spaces and drops empty pieces, so "status  --xml" gives two words. A text that
// contains spaces must come in through the other methods to stay whole.
TSvnArgs& TSvnArgs::Words(std::string_view words) {
    std::size_t pos = 0;
    while (pos < words.size()) {
        std::size_t end = words.find(' ', pos);
        if (end == std::string_view::npos) {
            end = words.size();
        }
        if (end > pos) {
            Items.push_back({Kind::Word, std::string(words.substr(pos, end - pos)), false});
        }
        pos = end + 1;
    }
    return *this;
}

TSvnArgs& TSvnArgs::OptionValue(std::string value, bool quoted) {
    Items.push_back({Kind::OptionValue, std::move(value), quoted});
    return *this;
}

TSvnArgs& TSvnArgs::Value(std::string value, bool quoted) {
    Items.push_back({Kind::Value, std::move(value), quoted});
    return *this;
}

TSvnArgs& TSvnArgs::Path(std::string path, bool quoted) {
    Items.push_back({Kind::Path, std::move(path), quoted});
    return *this;
}

std::string TSvnArgs::Text() const {
    std::string text;
    for (const Item& item : Items) {
        if (!text.empty()) {
            text += ' ';
        }
        if (item.Quoted) {
            text.append("\"").append(item.Text).append("\"");
        } else {
            text += item.Text;
        }
    }
    return text;
}

std::vector<std::string> TSvnArgs::Argv() const {
    std::vector<std::string> argv;
    argv.reserve(Items.size() + 1);
    for (const Item& item : Items) {
        if (item.ItemKind == Kind::Word || item.ItemKind == Kind::OptionValue) {
            argv.push_back(item.Text);
        }
    }
    bool separated = false;
    for (const Item& item : Items) {
        if (item.ItemKind != Kind::Value && item.ItemKind != Kind::Path) {
            continue;
        }
        // One "--" goes before the first value or path, so that a name starting with a dash isn't
        // read as an option.
        if (!separated) {
            argv.emplace_back("--");
            separated = true;
        }
        argv.push_back(item.Text);
        if (item.ItemKind == Kind::Path && item.Text.find('@') != std::string::npos) {
            argv.back() += '@';
        }
    }
    return argv;
}

}  // namespace brimlow
