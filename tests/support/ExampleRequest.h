// The request of the worked examples, shared by the tests, the fuzz targets and the
// benchmarks: 14 March 2008, 09:05:07, user "drafter".
#pragma once

#include <memory>
#include <string>

#include "definitions/IniFile.h"
#include "scripts/Request.h"

inline TRequest ExampleRequest(std::string section, std::shared_ptr<const TIniFile> definitions,
                               std::string folder = "c:\\temp\\") {
    TRequest request;
    request.section = std::move(section);
    request.folder = std::move(folder);
    request.definitions = std::move(definitions);
    request.now = TDateTime{2008, 3, 14, 9, 5, 7};
    request.userName = "drafter";
    request.fileDescription = "AutoCAD script producer";
    request.fileVersion = "0.14.0.10";
    request.dateTimeFormat = TDateTimeFormat{"yyyy-MM-dd", "HH:mm:ss"};
    request.decimalSeparator = '.';
    return request;
}

// The same, with the definitions read from a file.
inline TRequest ExampleRequest(std::string section, const std::string& definitionFile,
                               std::string folder = "c:\\temp\\") {
    return ExampleRequest(std::move(section), std::make_shared<const TIniFile>(definitionFile),
                          std::move(folder));
}
