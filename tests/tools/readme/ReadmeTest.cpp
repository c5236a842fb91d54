// README.md as a reader follows it. Every link and picture names a file of the tree; every path of the tree
// it names in backticks is there; the first commands it names are ./start.sh and ./test.sh; every script a
// command runs is an executable of the tree and every QUARN_ variable it sets is read somewhere; every menu
// path in bold ("**Online > Link**"), with its key when one follows in brackets, and every toolbar button in
// bold ("the **Link** button") is one the program of its section offers, as the program's own resources
// (resources/<program>/menus.txt, toolbars.txt, commands.txt, strings.txt) define them. The first sessions
// begin in the launcher, so its menus and buttons count in every section. The checks run on the README and,
// to show they catch what they are for, on a text naming things that do not exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = QUARN_SOURCE_DIR;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string Trim(std::string s) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// The text of a C-style quoted string starting at s[at] == '"' (\n, \t, \\, \" and \xNN kept as written, the
// two characters of an escape as they stand), and where it ends.
std::string QuotedAt(const std::string& s, size_t at, size_t* end = nullptr) {
    std::string out;
    size_t i = at + 1;
    while (i < s.size() && s[i] != '"') {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s.substr(i, 2);
            i += 2;
        } else {
            out += s[i++];
        }
    }
    if (end)
        *end = i;
    return out;
}

// A menu label as the reader sees it: no '&', no shortcut after "\t", no "..." at the end.
std::string MenuLabel(const std::string& raw, std::string* key) {
    std::string label = raw;
    const size_t tab = label.find("\\t");
    if (key)
        *key = tab == std::string::npos ? "" : label.substr(tab + 2);
    if (tab != std::string::npos)
        label.resize(tab);
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    while (label.size() >= 3 && label.compare(label.size() - 3, 3, "...") == 0)
        label.resize(label.size() - 3);
    return Trim(label);
}

// What one program's resources offer a reader: its menu paths ("Online > Link") with their keys, and the
// names of its toolbar buttons (the prompt and the tooltip of each button's command string).
struct ProgramUi {
    std::map<std::string, std::string> menus; // path -> key ("" none)
    std::set<std::string> buttons;
};

ProgramUi LoadProgramUi(const std::string& folder) {
    ProgramUi ui;
    const fs::path dir = kSource / "resources" / folder;
    std::vector<std::string> stack;
    for (const std::string& line : Lines(ReadText(dir / "menus.txt"))) {
        const std::string t =
            Trim(line.substr(0, line.find('#') == std::string::npos ? line.size() : line.find('#')));
        if (t.rfind("popup \"", 0) == 0) {
            stack.push_back(MenuLabel(QuotedAt(t, 6), nullptr));
        } else if (t.rfind("item \"", 0) == 0) {
            std::string key;
            const std::string label = MenuLabel(QuotedAt(t, 5), &key);
            std::string path;
            for (const std::string& p : stack)
                path += p + " > ";
            ui.menus[path + label] = key;
        } else if (t == "}" && !stack.empty()) {
            stack.pop_back();
        }
    }
    // Command names to numbers (the launcher's resources name their commands by number).
    std::map<std::string, std::string> numbers;
    if (fs::exists(dir / "commands.txt"))
        for (const std::string& line : Lines(ReadText(dir / "commands.txt"))) {
            std::istringstream in(line);
            std::string name, number;
            if (in >> name >> number && name.rfind("ID_", 0) == 0)
                numbers[name] = number;
        }
    std::map<std::string, std::string> strings;
    for (const std::string& line : Lines(ReadText(dir / "strings.txt"))) {
        const size_t quote = line.find('"');
        if (quote == std::string::npos || line.empty() || !std::isdigit((unsigned char)line[0]))
            continue;
        strings[Trim(line.substr(0, quote))] = QuotedAt(line, quote);
    }
    bool inBar = false;
    for (const std::string& line : Lines(ReadText(dir / "toolbars.txt"))) {
        const std::string t =
            Trim(line.substr(0, line.find('#') == std::string::npos ? line.size() : line.find('#')));
        if (t.rfind("toolbar ", 0) == 0) {
            inBar = true;
        } else if (t == "}") {
            inBar = false;
        } else if (inBar && !t.empty() && t != "separator") {
            const std::string number = numbers.count(t) ? numbers[t] : t;
            const std::string text = strings[number];
            const size_t nl = text.find("\\n");
            ui.buttons.insert(Trim(text.substr(0, nl)));
            if (nl != std::string::npos)
                ui.buttons.insert(Trim(text.substr(nl + 2)));
        }
    }
    return ui;
}

struct Resources {
    std::map<std::string, ProgramUi> programs = {{"lad", LoadProgramUi("lad")},
                                                 {"fbd", LoadProgramUi("fbd")},
                                                 {"launcher", LoadProgramUi("launcher")}};
};
const Resources& Ui() {
    static const Resources r;
    return r;
}

// The programs whose menus and buttons a line under this heading may name.
std::vector<std::string> ProgramsOfHeading(const std::string& heading) {
    if (heading.find("QuarnLAD") != std::string::npos)
        return {"lad", "launcher"};
    if (heading.find("QuarnFBD") != std::string::npos)
        return {"fbd", "launcher"};
    if (heading.find("Quarn Edit") != std::string::npos)
        return {"launcher"};
    return {"lad", "fbd", "launcher"};
}

bool IsExecutable(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

// Every source and script text of the tree but this test's own, once (for the QUARN_ variables a command
// sets).
const std::string& TreeText() {
    static const std::string text = [] {
        std::string all;
        const fs::path self = kSource / "tests" / "tools" / "readme";
        for (const char* top : {"platform", "common", "fbd", "lad", "launcher", "tools", "tests", "cmake"})
            for (const auto& e : fs::recursive_directory_iterator(kSource / top)) {
                const std::string ext = e.path().extension().string();
                if (e.path().parent_path() == self)
                    continue;
                if (e.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".sh" || ext == ".cmake" ||
                                            ext == ".txt" || e.path().filename() == "CMakeLists.txt"))
                    all += ReadText(e.path());
            }
        for (const char* script : {"start.sh", "test.sh", "CMakeLists.txt"})
            all += ReadText(kSource / script);
        return all;
    }();
    return text;
}

// The problems of a README text, one line each ("" none).
std::vector<std::string> Problems(const std::string& readme) {
    std::vector<std::string> problems;
    const std::vector<std::string> lines = Lines(readme);
    std::string heading;
    bool inCode = false;
    static const std::set<std::string> kTreeFolders = {"platform", "common",    "fbd",  "lad",
                                                       "launcher", "resources", "data", "tools",
                                                       "tests",    "docs",      "cmake"};
    std::vector<std::string> commands; // the programs and scripts run, in the order the reader meets them
    auto checkCommand = [&](const std::string& command) {
        std::istringstream in(command);
        std::string word;
        bool run = false;
        while (in >> word) {
            const size_t eq = word.find('=');
            if ((eq != std::string::npos && eq > 0 && std::isupper((unsigned char)word[0])) ||
                word.rfind("QUARN_", 0) == 0) {
                const std::string name = word.substr(0, eq);
                if (name.rfind("QUARN_", 0) == 0 && TreeText().find(name) == std::string::npos)
                    problems.push_back("no script or program reads " + name);
                continue;
            }
            run = true; // the command itself
            break;
        }
        if (run)
            commands.push_back(word);
        if (word.rfind("./", 0) == 0 || word.rfind("tools/", 0) == 0) {
            if (!IsExecutable(kSource / word))
                problems.push_back("no executable " + word);
        }
    };
    for (const std::string& line : lines) {
        if (line.rfind("```", 0) == 0) {
            inCode = !inCode;
            continue;
        }
        if (inCode) {
            const std::string command = Trim(line.substr(0, line.find('#')));
            if (!command.empty())
                checkCommand(command);
            continue;
        }
        if (line.rfind("#", 0) == 0)
            heading = line;
        // Links and pictures.
        static const std::regex link(R"(\]\(([^)\s]+)\))");
        for (std::sregex_iterator m(line.begin(), line.end(), link), end; m != end; ++m) {
            std::string target = (*m)[1];
            if (target.rfind("http", 0) == 0 || target[0] == '#')
                continue;
            target = target.substr(0, target.find('#'));
            if (!fs::exists(kSource / target))
                problems.push_back("no file " + target + " (a link)");
        }
        // Backticked commands and paths of the tree.
        static const std::regex code("`([^`]+)`");
        for (std::sregex_iterator m(line.begin(), line.end(), code), end; m != end; ++m) {
            const std::string text = (*m)[1];
            if (text.find(' ') != std::string::npos) {
                checkCommand(text);
                continue;
            }
            if (text.rfind("QUARN_", 0) == 0) {
                checkCommand(text); // a variable named on its own, or set
                continue;
            }
            const std::string top = text.substr(0, text.find('/'));
            if (text.find('/') != std::string::npos && kTreeFolders.count(top) && !fs::exists(kSource / text))
                problems.push_back("no file " + text);
            if (text.rfind("./", 0) == 0)
                checkCommand(text);
        }
        // Menu paths with their keys, and toolbar buttons.
        const std::vector<std::string> programs = ProgramsOfHeading(heading);
        static const std::regex menu(R"(\*\*([^*]+ > [^*]+)\*\*(?: \(((?:Ctrl\+)?[A-Z0-9]+)\))?)");
        for (std::sregex_iterator m(line.begin(), line.end(), menu), end; m != end; ++m) {
            const std::string path = (*m)[1], key = (*m)[2];
            bool found = false, keyFits = false;
            for (const std::string& p : programs) {
                const auto& menus = Ui().programs.at(p).menus;
                const auto it = menus.find(path);
                if (it != menus.end()) {
                    found = true;
                    keyFits = keyFits || key.empty() || it->second == key;
                }
            }
            if (!found)
                problems.push_back("no menu path " + path + " under " + heading);
            else if (!keyFits)
                problems.push_back("the key of " + path + " is not " + key);
        }
        static const std::regex button(R"(\*\*([^*>]+)\*\* button)");
        for (std::sregex_iterator m(line.begin(), line.end(), button), end; m != end; ++m) {
            const std::string name = (*m)[1];
            bool found = false;
            for (const std::string& p : programs)
                found = found || Ui().programs.at(p).buttons.count(name) > 0;
            if (!found)
                problems.push_back("no toolbar button " + name + " under " + heading);
        }
    }
    // A new user meets the two commands before any other.
    const std::vector<std::string> first = {"./start.sh", "./test.sh"};
    if (commands.size() < first.size() || !std::equal(first.begin(), first.end(), commands.begin()))
        problems.push_back("the first commands are not ./start.sh and ./test.sh");
    return problems;
}

TEST(Readme, NamesOnlyFilesCommandsMenusKeysAndButtonsThatExist) {
    const std::string readme = ReadText(kSource / "README.md");
    ASSERT_FALSE(readme.empty());
    const std::vector<std::string> problems = Problems(readme);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// The resources are read as the reader meets them: the first sessions' steps are found with their keys.
TEST(Readme, TheProgramsMenusAndButtonsAreReadFromTheirResources) {
    const auto& lad = Ui().programs.at("lad");
    EXPECT_EQ(lad.menus.at("Online > Link"), "Ctrl+L");
    EXPECT_EQ(lad.menus.at("Simulation > Simulation"), "Ctrl+I");
    EXPECT_EQ(lad.menus.at("Tools > Horizontal Line"), "");
    EXPECT_TRUE(lad.buttons.count("Write"));
    const auto& fbd = Ui().programs.at("fbd");
    EXPECT_EQ(fbd.menus.at("Online > Link Com Port"), "Ctrl+L");
    EXPECT_EQ(fbd.menus.at("View > Key Pad"), "Ctrl+K");
    EXPECT_TRUE(fbd.buttons.count("Constants/Connectors"));
    EXPECT_TRUE(fbd.buttons.count("Stop Simulation"));
    const auto& launcher = Ui().programs.at("launcher");
    EXPECT_EQ(launcher.menus.at("File > New > New LAD"), "");
    EXPECT_TRUE(launcher.buttons.count("New LAD"));
}

// A text naming what does not exist: each is reported, and nothing else.
TEST(Readme, ACheckFailsOnWhatDoesNotExist) {
    const std::string text =
        "# Quarn\n"
        "See [the guide](docs/no-such-guide.md) and ![a picture](docs/screenshots/none.png).\n"
        "The watchdog: `tests/support/NoWatchdog.cpp`; `QUARN_NO_SUCH_SETTING=1 ./test.sh`.\n"
        "```sh\n"
        "tools/no-such-script.sh build   # a script that is not there\n"
        "```\n"
        "## A first session with QuarnLAD\n"
        "**Online > Link** (Ctrl+K), **Online > Upload**, the **Upload** button.\n"
        "## A first session with QuarnFBD\n"
        "**Simulation > Simulation** and the **Key Pad** button.\n";
    const std::vector<std::string> expected = {
        "no file docs/no-such-guide.md (a link)",
        "no file docs/screenshots/none.png (a link)",
        "no file tests/support/NoWatchdog.cpp",
        "no script or program reads QUARN_NO_SUCH_SETTING",
        "no executable tools/no-such-script.sh",
        "the key of Online > Link is not Ctrl+K",
        "no menu path Online > Upload under ## A first session with QuarnLAD",
        "no toolbar button Upload under ## A first session with QuarnLAD",
        "no menu path Simulation > Simulation under ## A first session with QuarnFBD",
        "the first commands are not ./start.sh and ./test.sh",
    };
    EXPECT_EQ(Problems(text), expected);
}

} // namespace
