#pragma once
// What the fuzz targets share: offscreen Qt started once, the serialisable classes
// registered, and a document wired to silent services with one window.
#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "elements/serial_classes.h"
#include "model/generation_job.h"
#include "model/services/document_services.h"
#include "model/services/generation_launcher.h"
#include "model/services/user_prompt.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"

namespace fuzzsupport {

inline void StartQt()
{
    static int argc = 1;
    static char name[] = "zizarir-fuzz";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    registerSerialClasses();
}

// A message is the outcome the reader must give on bad input: counted, never shown.
class Prompt : public UserPrompt {
public:
    void ShowMessage(const QString& text, Icon) override
    {
        ++messages;
        // Set ZIZARIR_FUZZ_VERBOSE to see them when replaying a finding.
        if (qEnvironmentVariableIsSet("ZIZARIR_FUZZ_VERBOSE"))
            qWarning("%s", qPrintable(text));
    }
    bool AskYesNo(const QString&) override { return false; }
    bool AskRetry(const QString&) override { return false; }
    bool AskCorrectIgnore(const QString&) override { return false; }
    int messages = 0;
};

class Launcher : public GenerationLauncher {
public:
    void Launch(std::unique_ptr<GenerationJob> job) override { jobs.push_back(std::move(job)); }
    void StopAndWait(CZizarirDoc*) override {}
    std::vector<std::unique_ptr<GenerationJob>> jobs;
};

class View : public ViewContext {
public:
    CPoint LogicalCursorPos() const override { return CPoint(120, 80); }
};

struct Document {
    Prompt prompt;
    Launcher launcher;
    View view;
    CZizarirDoc doc;

    Document()
        : doc(Services(this))
    {
        doc.AttachView(&view);
    }
    ~Document() { doc.DetachView(&view); }

private:
    static DocumentServices Services(Document* self)
    {
        DocumentServices s;
        s.prompt = &self->prompt;
        s.generation = &self->launcher;
        return s;
    }
};

// The input of the edit walk: a model file behind its size (four bytes, little-endian),
// then the walk's choices, one byte each.
inline QByteArray WalkInput(const QByteArray& model, const QByteArray& choices)
{
    QByteArray input(4, '\0');
    const auto size = quint32(model.size());
    for (int k = 0; k < 4; ++k)
        input[k] = char((size >> (8 * k)) & 0xFF);
    return input + model + choices;
}

inline std::pair<QByteArray, QByteArray> SplitWalkInput(const QByteArray& input)
{
    if (input.size() < 4)
        return {};
    quint32 size = 0;
    for (int k = 0; k < 4; ++k)
        size |= quint32(quint8(input[k])) << (8 * k);
    const qsizetype modelSize = std::min<qsizetype>(qsizetype(size), input.size() - 4);
    return {input.mid(4, modelSize), input.mid(4 + modelSize)};
}

// A reader must refuse with exactly one message or accept without any: anything else is
// a finding, and aborting makes libFuzzer keep the input.
inline void Expect(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace fuzzsupport
