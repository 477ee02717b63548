#pragma once
// What one generation job produces: the textual MLD and the SQL script with their style
// runs, the derived rows the MLD presentation shows before and after each element's own
// attributes (named by element identifier, never by pointer), the error indicator, and the
// outcome of a file export.
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "mld/export_files.h"
#include "mld/pane_documents.h"
#include "mld/styled_text.h"
#include "model/un_parametre.h"

// The rows of one element, owned until they are handed to the element's body text.
struct DerivedRows {
    DerivedRows() = default;
    explicit DerivedRows(int id) : elementId(id) {}
    DerivedRows(DerivedRows&& other) noexcept;
    DerivedRows& operator=(DerivedRows&& other) noexcept;
    DerivedRows(const DerivedRows&) = delete;
    DerivedRows& operator=(const DerivedRows&) = delete;
    ~DerivedRows();

    int elementId = 0;
    // Where the element stood in the document's list when the job copied it, or -1: the
    // rows go there when the element found there still has `elementId`.
    qsizetype place = -1;
    CPtrListParametre before;
    CPtrListParametre after;
};

struct GenerationResult {
    quint64 jobId = 0;
    int jobNumber = 0;
    bool isExport = false;     // the job writes a file (SQL or XML)
    bool stopped = false;      // the job stopped at a checkpoint: nothing is applied
    StyledText mld;
    StyledText sql;
    int errorCount = 0;        // 0 when the model has no error
    std::vector<DerivedRows> rows;
    // The settings the texts were written under, as the panes style them (PaneLook).
    std::optional<ModelSettings> look;
    // The panes' documents, when a text is bound to be laid out whole (pane_documents.h).
    PreparedDocument mldDocument;
    PreparedDocument sqlDocument;
    // The file an export job made, written on the user-interface thread when the result
    // is delivered (WriteExportFile); nothing when the document closed before.
    PendingExport exportFile;
    // Message of a file export ("... terminée", or the error), shown on the user-interface
    // thread; empty when the job wrote no file.
    QString exportMessage;
    bool exportFailed = false;
    // What the job built on the way (the logical model of a large model takes a while to
    // free): its thread frees it once the result is shown, not before posting it.
    std::shared_ptr<void> leftovers;
};
