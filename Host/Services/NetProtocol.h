#pragma once

// What the request channels and the tax office stand-in speak: plain HTTP on
// the loopback interface.
//
// Request: POST <kNetPathPrefix><channel> as multipart/form-data with
//   "ywdm"     the business code
//   "head"     a JSON object of the head values (names and texts)
//   "request"  the request text
//   "file"     one part per upload file, its file name as the part's file name
// Answer: status 200 and a JSON object
//   "code"     0 for success, else the server's failure code
//   "message"  the reason of a failure
//   "response" the answer text
//   "files"    an array of {"name": file name, "data": base64 of the bytes}

inline constexpr const char* kNetPathPrefix = "/quillon/";
inline constexpr const char* kNetChannelFile = "file";
inline constexpr const char* kNetChannelFile2 = "file2";
inline constexpr const char* kNetChannelJson = "json";

inline constexpr const char* kNetFieldBusinessCode = "ywdm";
inline constexpr const char* kNetFieldHead = "head";
inline constexpr const char* kNetFieldRequest = "request";
inline constexpr const char* kNetFieldFile = "file";

inline constexpr const char* kNetAnswerCode = "code";
inline constexpr const char* kNetAnswerMessage = "message";
inline constexpr const char* kNetAnswerResponse = "response";
inline constexpr const char* kNetAnswerFiles = "files";
inline constexpr const char* kNetAnswerFileName = "name";
inline constexpr const char* kNetAnswerFileData = "data";

// The configuration of the server address: section "TaxOffice", keys "Host"
// (a loopback address), "Port" and "Timeout" (seconds).
inline constexpr const char* kNetConfigSection = "TaxOffice";
inline constexpr int kNetDefaultPort = 7301;
inline constexpr int kNetDefaultTimeoutSeconds = 60;
