#pragma once

#include "common/mdi_child.h"

#include <QString>
#include <QUndoCommand>
#include <QUndoStack>

#include <concepts>
#include <functional>
#include <utility>

namespace qvs::app {

// One change to a document, undone and redone by putting back the document's whole value from
// before or after it. Every document's content is a value type, so this one command serves every
// kind of change of every kind of document.
template <class Value>
class TSnapshotCommand : public QUndoCommand {
public:
    using Put = std::function<void(const Value&)>;

    TSnapshotCommand(const QString& text, Value before, Value after, Put put, int mergeId)
        : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)), m_put(std::move(put)),
          m_mergeId(mergeId)
    {
    }

    void undo() override { m_put(m_before); }
    void redo() override
    {
        // The stack redoes a command as it takes it; by then the change has been made.
        if (m_made) m_put(m_after);
        m_made = true;
    }
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override
    {
        // The stack only offers commands of the same id, that is of the same field.
        m_after = static_cast<const TSnapshotCommand*>(other)->m_after;
        // Typed and typed back: no step at all.
        if constexpr (std::equality_comparable<Value>) setObsolete(m_after == m_before);
        return true;
    }

private:
    Value m_before;
    Value m_after;
    Put m_put;
    int m_mergeId;
    bool m_made = false;
};

// The undo history of one document over the document's stack: each recorded change becomes a
// TSnapshotCommand. The document reads and puts back its value through the two functions;
// `same` tells whether two values hold the same content (a mere selection is no change).
template <class Value>
class TSnapshotHistory {
public:
    using Read = std::function<Value()>;
    using Put = std::function<void(const Value&)>;
    using Same = std::function<bool(const Value&, const Value&)>;

    // Changes that are never merged with the one before; callers number their fields from 0.
    static constexpr int kNoMerge = -1;

    TSnapshotHistory(TMDIChild& document, Read read, Put put, Same same)
        : m_document(document), m_read(std::move(read)), m_put(std::move(put)), m_same(std::move(same))
    {
    }

    // No steps: the document as it is now is where undo starts (new, opened).
    void Restart()
    {
        m_document.ClearHistory();
        m_last = m_read();
    }

    // Runs `change` and records what it did as one step named `text`: a step when the content
    // changed, or when the change marked a saved document changed (an edit confirmed with OK that
    // kept every value). Changes of the same `mergeId`, one after the other, are one step (typing
    // in one field). A change recorded inside another one is part of it.
    template <class Change>
    void Record(const QString& text, Change&& change, int mergeId = kNoMerge)
    {
        if (Busy()) {
            std::forward<Change>(change)();
            return;
        }
        const Value before = m_read();
        const bool wasSaved = m_document.Saved();
        ++m_recording;
        std::forward<Change>(change)();
        --m_recording;
        Push(text, before, m_read(), mergeId, wasSaved && !m_document.Saved());
    }

    // The document changed outside Record and Undo: a step from the value last recorded, or
    // nothing when only a selection moved.
    void Follow(const QString& text)
    {
        if (m_recording > 0 || m_putting) return;
        Push(text, m_last, m_read(), kNoMerge, false);
    }

    // True while a recorded change runs or a value is put back: the document's own notices are
    // then no changes of their own.
    bool Busy() const { return m_recording > 0 || m_putting; }

private:
    void Push(const QString& text, const Value& before, Value after, int mergeId, bool markedChanged)
    {
        if (!markedChanged && m_same(before, after)) {
            m_last = std::move(after);
            return;
        }
        m_last = after;
        m_document.UndoStack().push(new TSnapshotCommand<Value>(text, before, std::move(after),
                                                 [this](const Value& value) { PutBack(value); }, mergeId));
    }

    void PutBack(const Value& value)
    {
        m_putting = true;
        m_put(value);
        m_putting = false;
        m_last = value;
    }

    TMDIChild& m_document;
    Read m_read;
    Put m_put;
    Same m_same;
    Value m_last{};
    int m_recording = 0;
    bool m_putting = false;
};

}  // namespace qvs::app
