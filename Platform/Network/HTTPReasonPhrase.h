#pragma once

// The standard reason phrase of an HTTP status ("Not Found" for 404); for a status outside the
// table, the phrase of its class ("Client Error" for an unknown 4xx), "Unknown" outside 100..599.
const char* GetHTTPReasonPhrase(int status);
