// The texts of running a task plugin (its settings form, progress and output windows and
// the chooser) by string number: the language pack's text, else the English default of
// this table.
#pragma once

#include <QString>

#include "base/resources/FeatureTexts.h"

namespace plugin_run_texts {

enum : unsigned {
    kOnlyTaskPlugins = 35131,
    kRunning = 35132,
    kInputFilter = 35140,
    kSettingsTitle = 35142,
    kBrowse = 35143,
    kRequired = 35144,
    kNotValid = 35145,
    kCancel = 35146,
    kCancelled = 35147,
    kOutputTitle = 35148,
    kOutputFiles = 35149,
    kOpenFile = 35150,
    kDone = 35151,
    kOverwriteQuestion = 35152,
    kRunningPercent = 35154,
    kRunPlugin = 35156,
    kNoTaskPlugins = 35157,
    kSaveFirst = 35158,
    kNotAnInteger = 35159,
    kOutOfRange = 35160,
    kFileNotFound = 35161,
    kFolderNotFound = 35162,
    kOk = 35163,
    kNotADataFile = 36730,
    kChooseInputFiles = 37903,
    kChooseOutputFolder = 37904,
    kDisabledAfterFailures = 37905,
    kDisabledPlugin = 37906,
    kRunFailed = 37935,
    kStopping = 37971,
};

QString Text(unsigned id);
// What the user is told when a run of the plugin titled title failed: the plugin's name and
// the host's reason, made a sentence.
QString RunFailureText(const QString& title, const QString& reason);
// The English defaults of the table.
std::span<const EnglishText> EnglishTexts();

}  // namespace plugin_run_texts
