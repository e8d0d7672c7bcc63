#pragma once

// Starts the application: configuration, backend client, translations, then the root window.
int runApplication(int argc, char* argv[]);
