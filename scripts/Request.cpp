/*
 * Gathers a front end's shared facts and one request's own choices into a TRequest, and lets
 * generators read definitions without testing for null.
 */
#include "scripts/Request.h"

#include <utility>

#include "definitions/IniFile.h"

TRequest BuildRequest(const TRequestContext& context, std::string section, std::string folder,
                      std::shared_ptr<const TIniFile> definitions, bool plotAfterSave,
                      std::optional<TDateTime> at) {
    TRequest request;
    request.section = std::move(section);
    request.folder = std::move(folder);
    request.definitions = definitions ? std::move(definitions)
                                      : std::make_shared<const TIniFile>(TIniFile::FromText(""));
    // A fixed time wins over the clock, and the clock is tested first because calling an empty
    // std::function throws.
    request.now = at ? *at : context.now ? context.now() : TDateTime{};
    request.userName = context.userName;
    request.fileDescription = context.fileDescription;
    request.fileVersion = context.fileVersion;
    request.dateTimeFormat = context.dateTimeFormat;
    request.decimalSeparator = context.decimalSeparator;
    request.plotAfterSave = plotAfterSave;
    return request;
}

const TIniFile& RequestDefinitions(const TRequest& request) {
    // Static because a reference to it is returned and must outlive the call.
    static const TIniFile empty = TIniFile::FromText("");
    return request.definitions ? *request.definitions : empty;
}
