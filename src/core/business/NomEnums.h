#pragma once

// The kinds of nomenclature object and the actions on them, as the request
// tables and the pharmacy server protocol know them. The ordinals are stored:
// never reorder.

// Kind of object of an action request: NOM_ID is the ordinal plus 1.
enum TNomObjectType {
    notArticle,      // NOM_ID 1
    notArticleGroup, // NOM_ID 2
    notSupplier,     // NOM_ID 3
    notProducer,     // NOM_ID 4
    notMeasureName,  // NOM_ID 5
    notSQLDataPack,  // NOM_ID 6, the system-operation pack
};

// Action of a request: ACTION_ID is the ordinal plus 1.
enum TNomObjectActualizationType {
    noatInsert, // ACTION_ID 1
    noatUpdate, // ACTION_ID 2
    noatDelete, // ACTION_ID 3
};
