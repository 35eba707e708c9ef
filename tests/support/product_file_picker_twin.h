#pragma once

// The product file picker as a test scripts it: the file it answers with (none: the user cancelled), and how
// often it was asked.

#include "features/product_import/presentation/workbench/pc_file_loader.h"

#include <QFileInfo>

#include <optional>

namespace porlu::test {

class ScriptedProductFilePicker final : public features::product_import::IProductFilePicker
{
public:
    std::optional<features::product_import::PickedProductFile> answer;
    int calls = 0;

    void answerPath(const QString &path)
    {
        answer = features::product_import::PickedProductFile{QFileInfo(path).fileName(), path};
    }

    QCoro::Task<std::optional<features::product_import::PickedProductFile>> pickJsonFile(QWidget *) override
    {
        ++calls;
        std::optional<features::product_import::PickedProductFile> result = answer;
        co_return result;
    }
};

} // namespace porlu::test
