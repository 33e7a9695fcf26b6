#include "Question.h"

#include "Carrowind.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr int kGermanGermany = 1031;
constexpr int kGermanSwitzerland = 2055;
constexpr int kGermanAustria = 3079;
constexpr int kEnglishUnitedStates = 1033;

bool IsGerman(int languageId) {
    return languageId == kGermanGermany || languageId == kGermanAustria || languageId == kGermanSwitzerland;
}

// The language variable that decides messages, by the POSIX order of precedence.
std::string_view MessagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(size_t(n));
    }
    return true;
}

// One line from the terminal without its line end; false at the end of input or on an error.
bool ReadLine(int fd, std::string& line) {
    constexpr size_t kMaxLine = 256; // an answer is a word; the rest of a longer line is dropped
    line.clear();
    bool readAny = false;
    for (;;) {
        char c;
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return readAny;
        readAny = true;
        if (c == '\n')
            return true;
        if (line.size() < kMaxLine)
            line.push_back(c);
    }
}

std::string Normalized(const std::string& answer) {
    size_t begin = answer.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    size_t end = answer.find_last_not_of(" \t\r");
    std::string word = answer.substr(begin, end - begin + 1);
    for (char& c : word)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return word;
}

// 0 when the word is no answer at all. English words are understood in German too, since a
// German user may well answer in the installer's usual words.
int AnswerOf(const std::string& word) {
    if (word.empty() || word == "n" || word == "no" || word == "nein")
        return CARROWIND_ANSWER_NO;
    if (word == "y" || word == "yes" || word == "j" || word == "ja")
        return CARROWIND_ANSWER_YES;
    if (word == "c" || word == "cancel" || word == "a" || word == "abbrechen")
        return CARROWIND_ANSWER_CANCEL;
    return 0;
}

} // namespace

int UserLanguageId() {
    std::string_view locale = MessagesLocale();
    // "de_CH.UTF-8@euro" -> "de_CH"
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "de" || locale == "de_DE")
        return kGermanGermany;
    if (locale == "de_AT")
        return kGermanAustria;
    if (locale == "de_CH")
        return kGermanSwitzerland;
    return kEnglishUnitedStates;
}

CUninstallQuestion UninstallQuestionFor(int languageId) {
    if (IsGerman(languageId))
        return {"Gravelynt", "Alle Gravelynt-Daten l\xC3\xB6schen?"};
    return {"Gravelynth", "Remove all Gravelynth data?"};
}

int AskOnTerminal(const char* title, const char* text) {
    // Never the standard input: an installer may feed it from anywhere, and only a person may
    // say yes to deleting the data.
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return CARROWIND_ANSWER_NO;
    // The buttons' words, No in capitals as the default.
    const char* buttons = IsGerman(UserLanguageId()) ? "[j]a/[N]ein/[a]bbrechen" : "[y]es/[N]o/[c]ancel";
    const std::string prompt = std::string(title) + ": " + text + " " + buttons + " ";
    int answer = CARROWIND_ANSWER_NO;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string line;
        if (!WriteAll(fd, prompt) || !ReadLine(fd, line))
            break;
        const int given = AnswerOf(Normalized(line));
        if (given != 0) {
            answer = given;
            break;
        }
    }
    close(fd);
    return answer;
}
