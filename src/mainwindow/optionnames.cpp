/*
 * Maps each session and each night to the design name of the option button that stands for it, by
 * tables read with the id's value as the index.
 */
#include "mainwindow/optionnames.h"

namespace tallowby {

namespace {

struct SessionOptions {
    SessionId id;
    const char* dialog;
    const char* hidden;
};

// Each row must sit at the index equal to its id's value: the lookups below cast the id straight
// to an index and check nothing.
const SessionOptions kSessionOptions[] = {
    {SessionId::Summer, "Option1", "Option6"},
    {SessionId::Spring, "Option2", "Option7"},
    {SessionId::Fall, "Option3", "Option8"},
};

struct NightOption {
    NightId id;
    const char* name;
};

const NightOption kNightOptions[] = {
    {NightId::Monday, "Option1"},   {NightId::Tuesday, "Option2"}, {NightId::Wednesday, "Option3"},
    {NightId::Thursday, "Option4"}, {NightId::Sunday, "Option5"},
};

const SessionOptions& optionsOf(SessionId id) {
    return kSessionOptions[static_cast<size_t>(id)];
}

} // namespace

const char* dialogOptionName(SessionId id) {
    return optionsOf(id).dialog;
}

const char* sessionOptionName(SessionId id) {
    return optionsOf(id).hidden;
}

const char* nightOptionName(NightId id) {
    return kNightOptions[static_cast<size_t>(id)].name;
}

} // namespace tallowby
