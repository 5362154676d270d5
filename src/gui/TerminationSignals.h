#pragma once

// Turns SIGTERM, SIGINT and SIGHUP into an orderly quit of the event loop, so
// that the program ends the way closing its window does (the configuration
// still writes back its missing keys).
void QuitOnTerminationSignals();
