/*
 * Puts LC_NUMERIC into a decimal-comma locale for the life of an object, trying what setlocale
 * finds first and building the locale with localedef only when that fails. Whether it worked is
 * judged by the decimal point localeconv reports afterwards. setlocale acts on the whole process,
 * so number formatting in other threads changes too while the object lives.
 */
#include "support/decimal_comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "support/test_env.h"
#include "support/tool_run.h"

namespace pelcaro_test {
namespace {

constexpr char kLocaleName[] = "de_DE.UTF-8";

bool HasDecimalComma() {
    const lconv* conventions = std::localeconv();
    return conventions && conventions->decimal_point && conventions->decimal_point[0] == ',';
}

// Compiles the locale into a private folder once per run and points glibc at it.
bool CompilePrivateLocale(std::string& problem) {
    const std::filesystem::path folder = TempDir() / "locales";
    if (!std::filesystem::exists(folder / kLocaleName)) {
        std::filesystem::create_directories(folder);
        std::string output;
        std::string errors;
        // localedef can exit non-zero for mere warnings after writing its output, so only a
        // non-zero exit that leaves no folder counts as failure.
        if (RunTool({"localedef", "-i", "de_DE", "-f", "UTF-8", (folder / kLocaleName).string()}, &output, &errors) !=
                0 &&
            !std::filesystem::exists(folder / kLocaleName)) {
            problem = "localedef could not build " + std::string(kLocaleName) + ": " + output + errors;
            return false;
        }
    }
    setenv("LOCPATH", folder.c_str(), 1);
    return true;
}

}  // namespace

DecimalCommaLocale::DecimalCommaLocale() {
    // Copied at once, since a later setlocale call may overwrite the string it returned.
    previous_ = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, kLocaleName) && CompilePrivateLocale(problem_) &&
        !std::setlocale(LC_NUMERIC, kLocaleName))
        problem_ = std::string("the locale ") + kLocaleName + " could not be set";
    active_ = HasDecimalComma();
    if (!active_ && problem_.empty())
        problem_ = std::string("the locale ") + kLocaleName + " has no decimal comma";
}

DecimalCommaLocale::~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }

}  // namespace pelcaro_test
