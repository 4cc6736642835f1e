# The native device simulators (simulators/native, built with the machine's
# own compiler beside this cross build) and the CTest fixtures that run them.
#
# Every fixture serves on a loopback address of its own, 127.<net>.<n>: the
# net is taken from this build folder's path, so that builds side by side on
# one machine never share an address, and n is handed out in order here.
# Tests bind their own TCP sockets to an address of their own the same way.
# A UDP socket that Wine binds to a loopback address is bound to every
# address of the loopback device, so a test's discovery socket takes a port
# of its own instead: one of ten from a base taken from the build folder's path.

include(ExternalProject)
set(TOLVARAN_NATIVE_DIR ${CMAKE_BINARY_DIR}/native)
set(TOLVARAN_NATIVE_BIN ${TOLVARAN_NATIVE_DIR}/bin)
find_program(TOLVARAN_HOST_CXX NAMES g++ c++ REQUIRED)
set(native_launcher)
if(CCACHE)
  set(native_launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE})
endif()
# The simulators are small: two compile jobs beside the cross build's.
ExternalProject_Add(native_simulators
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/simulators/native
  BINARY_DIR ${TOLVARAN_NATIVE_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/native-stamp
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${TOLVARAN_HOST_CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo ${native_launcher}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel 2
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
tolvaran_add_to_run_tree(native_simulators)

string(MD5 build_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING ${build_hash} 0 2 net_a)
string(SUBSTRING ${build_hash} 2 2 net_b)
math(EXPR net_a "0x${net_a} % 254 + 1")
math(EXPR net_b "0x${net_b}")
set(TOLVARAN_LOOPBACK_NET 127.${net_a}.${net_b})
# Host 2 of the net is scripts/run's: the simulated devices beside the
# analysis program on the demo project serve there (fixtures start at 10).
file(WRITE ${CMAKE_BINARY_DIR}/simulators/run-address "${TOLVARAN_LOOPBACK_NET}.2\n")
set_property(GLOBAL PROPERTY tolvaran_next_loopback 10)
string(SUBSTRING ${build_hash} 4 4 port_hash)
math(EXPR TOLVARAN_PORT_BASE "20000 + (0x${port_hash} % 4000) * 10")
set_property(GLOBAL PROPERTY tolvaran_next_port ${TOLVARAN_PORT_BASE})

# The next port of this build's own ten, in out.
function(tolvaran_new_port out)
  get_property(n GLOBAL PROPERTY tolvaran_next_port)
  math(EXPR last "${TOLVARAN_PORT_BASE} + 9")
  if(n GREATER last)
    message(FATAL_ERROR "no port left for the tests' discovery sockets")
  endif()
  math(EXPR next "${n} + 1")
  set_property(GLOBAL PROPERTY tolvaran_next_port ${next})
  set(${out} ${n} PARENT_SCOPE)
endfunction()

# The next loopback address of this build, in out.
function(tolvaran_new_loopback out)
  get_property(n GLOBAL PROPERTY tolvaran_next_loopback)
  if(n GREATER 254)
    message(FATAL_ERROR "no loopback address left for simulators and their tests")
  endif()
  math(EXPR next "${n} + 1")
  set_property(GLOBAL PROPERTY tolvaran_next_loopback ${next})
  set(${out} ${TOLVARAN_LOOPBACK_NET}.${n} PARENT_SCOPE)
endfunction()

# tolvaran_simulator_fixture(<fixture> PROGRAM <native program> [PORTS <device>=<bound> ...] [ARGS ...])
# A CTest fixture that runs one simulator for the tests that require it: the
# setup (<fixture>_start) starts the program in the background on an address
# of its own and records its process id; the cleanup (<fixture>_stop) ends
# exactly that process and waits for it. PORTS moves device ports the
# simulator cannot bind (below 1024 without privileges) to others; tests that
# use the fixture map them the same way (TOLVARAN_TEST_PORTS). Its folder,
# <build>/simulators/<fixture>, holds the pid file, the transcript and the log.
function(tolvaran_simulator_fixture fixture)
  cmake_parse_arguments(F "" "PROGRAM" "PORTS;ARGS" ${ARGN})
  tolvaran_new_loopback(address)
  set(dir ${CMAKE_BINARY_DIR}/simulators/${fixture})
  set(port_args)
  foreach(p ${F_PORTS})
    list(APPEND port_args --port ${p})
  endforeach()
  # The cleanup ends it: a test may wait long for a window slot after the
  # setup, longer than the frame's own idle time on a busy machine.
  add_test(NAME ${fixture}_start
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/sim-start ${dir} ${TOLVARAN_NATIVE_BIN}/${F_PROGRAM}
                   --address ${address} ${port_args} --idle-exit 7200 ${F_ARGS})
  add_test(NAME ${fixture}_stop COMMAND ${CMAKE_SOURCE_DIR}/scripts/sim-stop ${dir})
  set_tests_properties(${fixture}_start PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 60 LABELS simulator)
  set_tests_properties(${fixture}_stop PROPERTIES FIXTURES_CLEANUP ${fixture} TIMEOUT 60 LABELS simulator)
  set_property(GLOBAL PROPERTY tolvaran_sim_${fixture}_address ${address})
  set_property(GLOBAL PROPERTY tolvaran_sim_${fixture}_ports ${F_PORTS})
endfunction()

# tolvaran_simulator_test(<test> SIMULATORS <fixture>... [PORTS <port>=<port> ...] [BROADCAST_TO <fixture>])
# A test (of tolvaran_add_test) that runs with those simulators. Its environment:
#   TOLVARAN_SIM_<FIXTURE>   "<address>:<control port>" of each simulator
#                            (simclient's SimControl reads it);
#   TOLVARAN_TEST_PORTS      the socket library's test override: sockets that
#                            bind to every address bind to an address of the
#                            test's own, the simulators' moved ports and PORTS
#                            mapped, and with BROADCAST_TO the limited broadcast
#                            sent to that simulator's discovery port while the
#                            test's own discovery socket takes a port of its own;
#   TOLVARAN_TEST_CONFIG_SUBKEY  a registry key of the test's own in place of
#                            CONFIG_SUBKEY, for the drivers' "TCP_ADDR" values.
function(tolvaran_simulator_test test)
  cmake_parse_arguments(T "" "BROADCAST_TO" "SIMULATORS;PORTS" ${ARGN})
  tolvaran_new_loopback(own)
  set(env)
  set(ports bind=${own})
  foreach(fixture ${T_SIMULATORS})
    get_property(address GLOBAL PROPERTY tolvaran_sim_${fixture}_address)
    get_property(moved GLOBAL PROPERTY tolvaran_sim_${fixture}_ports)
    string(TOUPPER ${fixture} name)
    list(APPEND env "TOLVARAN_SIM_${name}=${address}:57800")
    list(APPEND ports ${moved})
  endforeach()
  list(APPEND ports ${T_PORTS})
  if(T_BROADCAST_TO)
    get_property(address GLOBAL PROPERTY tolvaran_sim_${T_BROADCAST_TO}_address)
    tolvaran_new_port(own_port)
    list(APPEND ports 57720=${own_port} bcast=${address}:57720)
  endif()
  list(REMOVE_DUPLICATES ports)
  string(REPLACE ";" "," ports "${ports}")
  list(APPEND env "TOLVARAN_TEST_PORTS=${ports}" "TOLVARAN_TEST_CONFIG_SUBKEY=Software\\Tolvaran\\Test\\${test}")
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED ${T_SIMULATORS})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${env})
  add_dependencies(${test} native_simulators)
endfunction()

# The frame's own tests (native, no Wine).
add_test(NAME simframe_test COMMAND ${TOLVARAN_NATIVE_BIN}/simframe_test)
set_tests_properties(simframe_test PROPERTIES ENVIRONMENT "TOLVARAN_LOOPBACK_NET=${TOLVARAN_LOOPBACK_NET}" TIMEOUT 120)
