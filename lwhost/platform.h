/* What differs between the platforms a module is built for, at the module's edge only. */
#ifndef LWHOST_PLATFORM_H
#define LWHOST_PLATFORM_H

/* Marks the one symbol a module hands to the host (its descriptor): exported from a Windows
   DLL, visible from a shared object built with hidden visibility elsewhere. */
#if defined(_WIN32)
#define LW_MODULE_EXPORT __declspec(dllexport)
#else
#define LW_MODULE_EXPORT __attribute__((visibility("default")))
#endif

/* The separator the host puts between the folders of its paths ('/' is read on Windows too). */
#if defined(_WIN32)
#define LW_PATH_SEPARATOR '\\'
#else
#define LW_PATH_SEPARATOR '/'
#endif

#endif
