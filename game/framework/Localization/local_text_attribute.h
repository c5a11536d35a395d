#pragma once
// Marks a field as holding a text path; nothing reads it.
struct LocalTextAttribute {};
