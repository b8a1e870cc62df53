#pragma once

// Opening a character document as the character list does, minus the window: the sample
// rules loaded once, then the header, the name and every line read into a Character.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdlib>

#include "fw/dialogs.h"
#include "fw/files.h"
#include "rules/allrules.h"
#include "rules/datafolder.h"
#include "rules/rulesfile.h"
#include "sheet/character.h"
#include "sheet/characterdocument.h"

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
    const QString text = fw::DecodeText(bytes);
    fw::TextInputStream header(text);
    const QString name = CharacterDocument::ReadHeader(header);
    // A document without a name is named after its file.
    character.SetName(name.isEmpty() ? QStringLiteral("Fuzzed.tlvc") : name);
    fw::TextInputStream in(text);
    QStringList lines;
    rules::ReadRulesLines(in, lines);  // the loop Open reads its lines with
    CharacterDocument(character).Read(lines);
}
