# Writes OUT: the migration files FILES as a table of names and texts, in order.
set(text "// Generated from server/migrations: do not edit.\n#include \"server/Database.h\"\n\nnamespace server {\n\nconst std::vector<Migration>& Migrations() {\n    static const std::vector<Migration> all = {\n")
foreach(f IN LISTS FILES)
  get_filename_component(name ${f} NAME_WE)
  file(READ ${f} sql)
  string(APPEND text "        {\"${name}\", R\"ticles_sql(${sql})ticles_sql\"},\n")
endforeach()
string(APPEND text "    };\n    return all;\n}\n\n}  // namespace server\n")
file(WRITE ${OUT} "${text}")
