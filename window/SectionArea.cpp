/*
 * Keeps the last area read with its key and hands out shared pointers to it until the key changes.
 */
#include "window/SectionArea.h"

#include <utility>

#include "scripts/AreaSelection.h"

TSectionAreaCache::TSectionAreaCache(TRead read) : read_(std::move(read)) {
    if (!read_) read_ = LoadSectionArea;
}

TLoadedArea TSectionAreaCache::Load(const TSheetDefinition& def,
                                    const std::string& definitionFile) {
    TKey key{def.Area, definitionFile, std::nullopt};
    if (!def.Area.empty()) key.stamp = FileStampOf(AreaFilePath(def.Area, definitionFile));
    if (key_ == key) return loaded_;
    // Kept before reading, so a failed read also stays, as nulls, and is not repeated until the
    // key changes.
    key_ = std::move(key);
    loaded_ = {};
    TAreaRead read = read_(def, definitionFile);
    if (read.area) {
        auto area = std::make_shared<const TArea>(std::move(*read.area));
        loaded_.cells = std::make_shared<const TAreaCells>(*area);
        loaded_.area = std::move(area);
    }
    return loaded_;
}
