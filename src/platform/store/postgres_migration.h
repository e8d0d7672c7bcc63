#pragma once

#include "platform/store/schema.h"

#include <QString>

// The hosted project's form of the schema: tables, keys, checks and foreign keys, then row-level
// security policies that say what the embedded store's PolicyEngine says, with helper functions
// is_admin() and is_community_admin(), column privileges for protected columns and a public profile
// view. The hosted project supplies auth.uid() and auth.users, as its authentication does.
QString postgresMigration(const Schema& schema);
