#pragma once
// The derived rows of one element that the logical-model presentation shows around the
// element's own attributes: the columns it borrows from other tables, the messages of the
// checks, the columns of fictive entities. The textual MLD writer fills them while it
// writes the element's line; the user-interface thread hands them to the element's text.
// A record names its element by identifier and its job by id, never by pointer, so that
// rows of a stale job or of an element removed meanwhile can be recognised and dropped.
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

#include "model/un_parametre.h"

class GenerationRows {
public:
    GenerationRows() = default;
    // `stamp`: the creation and modification time of every row; the clock by default.
    GenerationRows(int elementId, quint64 jobId, std::optional<StoredDateTime> stamp = {})
        : nIdObjet(elementId), nIdJob(jobId), m_stamp(stamp) {}
    GenerationRows(const GenerationRows&) = delete;
    GenerationRows& operator=(const GenerationRows&) = delete;
    GenerationRows(GenerationRows&& other) noexcept;
    GenerationRows& operator=(GenerationRows&& other) noexcept;
    ~GenerationRows() = default;

    // Starts a new current row: an empty row text and type, style 0, NOT NULL, at the
    // current nesting level (drawn with nesting connectors inside a group).
    void NewRow();

    // Makes a current row when there is none.
    void EnsureRow();

    // Hands the rows over, in display order, to an element text that then owns them
    // (and frees them with DeleteParametreList); the record is left with no row.
    CPtrListParametre TakeLignes();

    int nIdObjet = 0;   // identifier of the document element whose text shows the rows
    quint64 nIdJob = 0; // the generation job that made them
    CUnParametre* pLigneCourante = nullptr; // the row being filled, one of lstLignes; or null
    int nNiveau = 0;    // nesting level of the group being written
    std::vector<std::unique_ptr<CUnParametre>> lstLignes; // in display order

private:
    std::optional<StoredDateTime> m_stamp;
};
