// The one source of a library whose folder has none, so the library exists for its dependants.
