#include "window/SectionArea.h"

#include <filesystem>
#include <utility>

#include "base/Paths.h"
#include "scripts/AreaSelection.h"

std::string SectionAreaFile(const TSheetDefinition& def, const std::string& definitionFile) {
    if (def.Area.empty()) return {};
    // An absolute name replaces the folder.
    return NativePathOf(FileSystemPath(definitionFile).parent_path() /
                        FileSystemPath(NativePath(def.Area)));
}

TSectionAreaCache::TSectionAreaCache(TRead read) : read_(std::move(read)) {
    if (!read_) read_ = LoadSectionArea;
}

TLoadedArea TSectionAreaCache::Load(const TSheetDefinition& def,
                                    const std::string& definitionFile) {
    TKey key{def.Area, definitionFile, std::nullopt};
    if (!def.Area.empty()) key.stamp = FileStampOf(SectionAreaFile(def, definitionFile));
    if (key_ == key) return loaded_;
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
