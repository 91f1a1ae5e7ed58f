/*
 * Holds the one global through which an open request is published.
 */
#include "app/pending_open.h"

PendingOpenRequest* g_pPendingOpenRequest = nullptr;
