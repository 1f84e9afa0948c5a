#!/usr/bin/env bash
# Runs batch shards through a real Slurm on this machine: a one-node controller and daemon
# (no cgroups: proctrack/linuxproc, task/none) in a scratch folder, an array job of 4 shards
# over 40 pictures checked against a plain run, then a run with one shard killed midway and
# finished by a resubmission with --resume. Stops whatever it started. Needs root (munge runs
# as its own user, the Slurm daemons as root).
set -euo pipefail
program=$(realpath "${1:?program}")
work=$(mktemp -d /tmp/qm-cluster.XXXXXX)
export SLURM_CONF=$work/slurm.conf
started=()

# Keeps the run's status: the daemons may still be writing their state while they go.
stop() {
  local status=$?
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  pkill -f "slurmctld -f $SLURM_CONF" 2>/dev/null || true
  pkill -f "slurmd -f $SLURM_CONF" 2>/dev/null || true
  for _ in $(seq 50); do
    pgrep -f "$SLURM_CONF" >/dev/null || break
    sleep 0.2
  done
  rm -rf "$work" 2>/dev/null || true
  exit "$status"
}
trap stop EXIT
fail() { echo "test-cluster: $*" >&2; exit 1; }

start_munge() {
  if munge -n >/dev/null 2>&1; then return; fi
  mkdir -p /run/munge && chown munge:munge /run/munge
  runuser -u munge -- /usr/sbin/munged
  started+=("$(cat /run/munge/munged.pid)")
  munge -n >/dev/null || fail "munge does not answer"
}

start_slurm() {
  local host
  host=$(hostname -s)
  mkdir -p "$work/state" "$work/spool"
  cat >"$SLURM_CONF" <<CONF
ClusterName=qmtest
SlurmctldHost=$host
SlurmUser=root
AuthType=auth/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
SlurmctldPort=16817
SlurmdPort=16818
ReturnToService=2
MpiDefault=none
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
NodeName=$host CPUs=$(nproc) State=UNKNOWN
PartitionName=main Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
  slurmctld -f "$SLURM_CONF"
  slurmd -f "$SLURM_CONF"
  for _ in $(seq 60); do
    sinfo -h -o %T 2>/dev/null | grep -q idle && return
    sleep 1
  done
  fail "the Slurm node did not come up"
}

# Waits until the job has left the queue.
await() {
  for _ in $(seq 600); do
    [ -z "$(squeue -h -j "$1" 2>/dev/null)" ] && return
    sleep 1
  done
  fail "job $1 did not finish"
}

submit_shards() {
  sbatch --parsable --array=1-4 -o "$work/job-%A_%a.out" --wrap \
    "QUINTAVELIO_THREADS=1 '$program' -batch '$work/script.txt' --shard \$SLURM_ARRAY_TASK_ID/\$SLURM_ARRAY_TASK_COUNT --resume"
}

same_as_plain_run() {
  [ "$(ls "$work/out" | wc -l)" -eq 40 ] || fail "$(ls "$work/out" | wc -l) of 40 pictures were written"
  for file in "$work"/plain/*; do
    cmp -s "$file" "$work/out/$(basename "$file")" || fail "$(basename "$file") differs from the plain run's"
  done
}

start_munge
start_slurm

mkdir -p "$work/in" "$work/plain" "$work/out"
for i in $(seq -w 1 40); do
  printf 'P6\n1200 800\n255\n' >"$work/in/p$i.ppm"
  head -c $((1200 * 800 * 3)) /dev/urandom >>"$work/in/p$i.ppm"
done
# Bitmaps hold no time of saving, so two runs write the same bytes.
write_script() {
  printf 'define source "%s" "*.ppm"\ndefine destination "%s" bmp index\ngaussianblur 12\nunsharpmask 2\n' \
    "$work/in" "$1" >"$work/script.txt"
}

write_script "$work/plain"
QUINTAVELIO_THREADS=1 "$program" -batch "$work/script.txt" || fail "the plain run failed"
write_script "$work/out"

echo "test-cluster: 4 shards over 40 pictures"
job=$(submit_shards)
await "$job"
same_as_plain_run
echo "test-cluster: every picture once, as the plain run wrote it"

echo "test-cluster: one shard killed midway, then resumed"
rm -f "$work"/out/*
job=$(submit_shards)
for _ in $(seq 300); do
  ls "$work"/out/p02_* >/dev/null 2>&1 && break
  sleep 0.2
done
scancel "${job}_2"
await "$job"
[ "$(ls "$work/out" | wc -l)" -lt 40 ] || fail "the killed shard had already finished: nothing to resume"
job=$(submit_shards)
await "$job"
same_as_plain_run
echo "test-cluster: the resubmission finished the rest"
