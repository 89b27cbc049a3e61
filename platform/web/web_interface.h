#pragma once

// How the web build names what it takes from the page's JavaScript and what it gives it.
#define PLATFORM_WEB_IMPORT(name) __attribute__((import_module("host"), import_name(name)))
#define PLATFORM_WEB_EXPORT(name) __attribute__((export_name(name)))
