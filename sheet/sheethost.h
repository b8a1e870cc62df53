#pragma once

// What a character sheet needs of the application around it: the Classes palette it binds to
// its character, the character list it keeps below and tells when it closes, and the arrow
// keys its numeric fields take. The shell implements it and installs it with
// SetSheetHost; without a host a sheet binds nothing and tells no one.

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

class ClassWindow;

class SheetHost {
public:
    virtual ~SheetHost() = default;

    // The Classes palette; null when there is none.
    virtual ClassWindow* ClassesPalette() const = 0;
    // The bottom edge of the character list on the screen; none without a list.
    virtual std::optional<int> CharListBottom() const = 0;
    // Where a new sheet of that outer size opens, its whole top left corner, so that it does
    // not cover the last one; none leaves the sheet below the character list.
    virtual std::optional<QPoint> NewSheetPlace(const QSize& outerSize) const {
        (void)outerSize;
        return std::nullopt;
    }
    // The sheet registered under name has closed: the character list forgets it.
    virtual void SheetClosed(const QString& name) = 0;
    // The characters of the four arrow keys, which the hit-dice and ability fields take.
    virtual QString ArrowKeyCharacters() const = 0;
};

// Installs the host every sheet asks; null removes it.
void SetSheetHost(SheetHost* host);
// The installed host, or null.
SheetHost* TheSheetHost();
