#include "plugins/ui/PluginRunTexts.h"

#include "base/resources/FeatureTexts.h"

namespace plugin_run_texts {

namespace {

// Sorted by number.
constexpr EnglishText kTexts[] = {
    {kOnlyTaskPlugins, "Only sandbox plugins (class B) can be run here."},
    {kRunning, "Plugins - running sandbox plugin..."},
    {kInputFilter, "All supported files (*.pdf *.txt *.png *.jpg *.jpeg);;All files (*)"},
    {kSettingsTitle, "Plugin settings"},
    {kBrowse, "Browse..."},
    {kRequired, "Required"},
    {kNotValid, "%1 is not valid: %2"},
    {kCancel, "Cancel"},
    {kCancelled, "Cancelled."},
    {kOutputTitle, "Plugin output"},
    {kOutputFiles, "Output files:"},
    {kOpenFile, "Open file"},
    {kDone, "Done"},
    {kOverwriteQuestion, "The output folder already contains a file with the same name. Overwrite and retry?"},
    {kRunningPercent, "Running: %1%"},
    {kRunPlugin, "Run plugin..."},
    {kNoTaskPlugins, "No sandbox plugins are installed."},
    {kSaveFirst, "Please save the document before running a plugin."},
    {kNotAnInteger, "not a valid integer"},
    {kOutOfRange, "out of range"},
    {kFileNotFound, "file not found"},
    {kFolderNotFound, "folder not found"},
    {kOk, "OK"},
    {kNotADataFile, "This output is a program or a file that starts one; it is not opened. Open its folder to look at it."},
    {kChooseInputFiles, "Choose the files for the plugin"},
    {kChooseOutputFolder, "Choose the folder for the plugin's output"},
    {kDisabledAfterFailures,
     "%1 is disabled because it failed %2 times in a row. Enable it in the plugin manager to run it again."},
    {kDisabledPlugin, "%1 is disabled. Enable it in the plugin manager to run it."},
    {kRunFailed, "The plugin \u201C%1\u201D stopped. %2"},
};

}  // namespace

QString Text(unsigned id) {
    return FeatureText(id, kTexts, true);
}

QString RunFailureText(const QString& title, const QString& reason) {
    QString sentence = reason.trimmed();
    if (!sentence.isEmpty()) {
        sentence[0] = sentence[0].toUpper();
        if (!sentence.endsWith(u'.') && !sentence.endsWith(u'!') && !sentence.endsWith(u'?'))
            sentence += u'.';
    }
    return Text(kRunFailed).arg(title, sentence);
}

std::span<const EnglishText> EnglishTexts() { return kTexts; }

}  // namespace plugin_run_texts
