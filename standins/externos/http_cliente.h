// TEST FIXTURE: the HTTP client of the stand-ins curl, wget and subezip (WinHTTP). Never shipped.
// It talks to this machine only (127.0.0.1, localhost or [::1]): a test can never reach
// another address through it.
#pragma once
#include <string>

struct respuesta_http {
    int estado = 0;         ///< the status code of the answer
    std::string cuerpo;     ///< its body
    std::string error;      ///< why there was no answer
};

/// Sends one request (`metodo` "GET" or "PUT") to `url` with `cuerpo` and the extra header lines
/// `cabeceras` ("Name: value\r\n" each, may be empty); true when an answer came back, whatever its
/// status.
bool pide_http(const std::string& url, const char* metodo, const std::string& cuerpo, const std::string& cabeceras,
               respuesta_http& r);
