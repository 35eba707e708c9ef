#pragma once

// The image picker as a test scripts it: the paths it answers with, or a failure, and what it was asked.

#include "core/ui_kit/app_text_field.h"

#include <QStringList>

#include <optional>
#include <stdexcept>

namespace porlu::test {

class ScriptedImagePicker final : public core::IImageFilePicker
{
public:
    std::optional<QStringList> answer; // none: the user cancelled
    bool fail = false;                 // the platform picker raises
    int calls = 0;
    bool lastMultiple = false;

    QCoro::Task<std::optional<QStringList>> pickImageFiles(bool allowMultiple, QWidget *) override
    {
        ++calls;
        lastMultiple = allowMultiple;
        if (fail)
            throw std::runtime_error("no portal");
        std::optional<QStringList> result = answer;
        co_return result;
    }
};

} // namespace porlu::test
