#!/usr/bin/env python3
"""The AMQP round trip of bench_amqp_roundtrip, done with pika for comparison.

usage: amqp_roundtrip_pika.py HOST PORT ROUNDS BURST
Prints one line of JSON: p50_us, p99_us, sequential_per_s, burst_per_s.
"""
import json
import os
import sys
import time

import pika


def main():
    host, port, rounds, burst = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    params = pika.ConnectionParameters(host=host, port=port, heartbeat=5,
                                       credentials=pika.PlainCredentials("guest", "guest"))
    connection = pika.BlockingConnection(params)
    channel = connection.channel()
    exchange = "ludo.bench.pika"
    channel.exchange_declare(exchange=exchange, exchange_type="direct", durable=True)
    queue = channel.queue_declare(queue="", exclusive=True, auto_delete=True).method.queue
    channel.queue_bind(queue=queue, exchange=exchange, routing_key="bench")
    body = b"\x1f\x8b\x08\x00" + os.urandom(1020)
    received = [0]

    def on_message(_channel, _method, _properties, _body):
        received[0] += 1

    channel.basic_consume(queue=queue, on_message_callback=on_message, auto_ack=True)

    def wait_for(count):
        while received[0] < count:
            connection.process_data_events(time_limit=None)

    latencies = []
    for _ in range(200):
        channel.basic_publish(exchange=exchange, routing_key="bench", body=body)
        wait_for(received[0] + 1)
    start_all = time.perf_counter()
    for _ in range(rounds):
        start = time.perf_counter()
        target = received[0] + 1
        channel.basic_publish(exchange=exchange, routing_key="bench", body=body)
        wait_for(target)
        latencies.append(time.perf_counter() - start)
    sequential = rounds / (time.perf_counter() - start_all)

    start = time.perf_counter()
    target = received[0] + burst
    for _ in range(burst):
        channel.basic_publish(exchange=exchange, routing_key="bench", body=body)
    wait_for(target)
    burst_rate = burst / (time.perf_counter() - start)
    connection.close()

    latencies.sort()
    print(json.dumps({
        "p50_us": latencies[len(latencies) // 2] * 1e6,
        "p99_us": latencies[int(len(latencies) * 0.99)] * 1e6,
        "sequential_per_s": sequential,
        "burst_per_s": burst_rate,
    }))


if __name__ == "__main__":
    main()
