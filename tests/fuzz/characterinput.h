#pragma once

// Reading a character document as CharacterDocument::Load reads a file: the sample rules
// loaded once, then the header, the name and every line read into a Character.

#include <QByteArray>
#include <QString>
#include <cstdlib>

#include "charactermodel/character.h"
#include "charactermodel/characterdocument.h"
#include "fwcore/dialogs.h"
#include "fwcore/files.h"
#include "rules/allrules.h"
#include "rules/datafolder.h"

inline void LoadSampleRulesOnce() {
    static fw::ScriptedDialogs dialogs;  // a missing file would say so here, not in a box
    static const bool loaded = [] {
        rules::SetDataFolder(fw::FolderItem(QStringLiteral(TALLIVAR_SAMPLE_DATA_DIR)));
        rules::InitAll();
        return rules::LoadAll() == 0;
    }();
    if (!loaded) std::abort();
}

// Raises what the reader raises: fw::UnsupportedFormatException for the header,
// InvalidRaceException, InvalidCharFormatException or another fw::RuntimeException for a line.
inline void ReadDocument(const QByteArray& bytes, Character& character) {
    fw::TextInputStream in(fw::DecodeText(bytes));
    const QString name = CharacterDocument::ReadHeader(in);
    // The character list names a document without a name after its file.
    character.SetName(name.isEmpty() ? QStringLiteral("Fuzzed.tlvc") : name);
    in.Rewind();
    CharacterDocument(character).Read(in);
}
