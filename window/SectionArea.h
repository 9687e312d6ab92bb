// The section's area as the picture keeps it: read on the picture's worker when the Area
// key, the definition file or the area file itself changed, and kept between keystrokes
// otherwise, so that typing never reads the file again.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Files.h"
#include "definitions/Area.h"
#include "definitions/SheetDefinition.h"
#include "scripts/AreaCells.h"

// The area read, with its overlap of cells ready. Both null when the section names none,
// or when its file could not be read (the definition check says why).
struct TLoadedArea {
    std::shared_ptr<const TArea> area;
    std::shared_ptr<const TAreaCells> cells;
};

class TSectionAreaCache {
public:
    // How the area is read; LoadSectionArea unless a test gives an area built in code.
    using TRead = std::function<TAreaRead(const TSheetDefinition&, const std::string&)>;
    explicit TSectionAreaCache(TRead read = {});

    // The area of `def`, read again only when the key, the definition file's path or the
    // area file's stamp (modification time and size) changed since the last read. Not for
    // sharing between threads.
    TLoadedArea Load(const TSheetDefinition& def, const std::string& definitionFile);

private:
    TRead read_;
    struct TKey {
        std::string area, definitionFile;
        std::optional<TFileStamp> stamp;
        bool operator==(const TKey&) const = default;
    };
    std::optional<TKey> key_;
    TLoadedArea loaded_;
};
