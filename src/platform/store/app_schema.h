#pragma once

#include "platform/store/schema.h"

// The application's tables: columns, keys, relations and the access policy of each. The embedded
// store creates its file from it and postgresMigration() turns it into a hosted project's migration.
const Schema& appSchema();
