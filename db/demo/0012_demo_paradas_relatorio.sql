-- Demo plant's production stops and a closed order for the weighing report.
--
-- Stops: the categories and reasons an operator picks from when a station
-- stood still.  Company 1 uses the stop control with 5 idle minutes (0002);
-- no stop is open, so the list opens without one.
--
-- Report: order 1014 of table 101 (DESOSSA BOVINOS 1, today), closed, with
-- 180 weighings at station DEMO: hindquarter cuts of cattle (BOVINO) and
-- buffalo (BUBALINO) in the three carcass qualities, some without a
-- quality, on hooks with and without the hook and pulley tares.  Its
-- analytic report runs over several pages.  Ids follow 0002 (order
-- <table><n>).  Applied once per database after the earlier demo files, as postgres, in one
-- transaction.

-------------------------------------------------------------------------------
-- Stop categories and reasons
-------------------------------------------------------------------------------

INSERT INTO kavro_pcp.categoria_parada (id_categoria_parada, descricao)
VALUES (1, 'MANUTENÇÃO'),
       (2, 'FALTA DE MATÉRIA-PRIMA'),
       (3, 'PESSOAL'),
       (4, 'QUALIDADE');

INSERT INTO kavro_pcp.categoria_parada_motivo (id_categoria_parada_motivo, id_categoria_parada, descricao)
VALUES (11, 1, 'QUEBRA DE SERRA'),
       (12, 1, 'AJUSTE DE BALANÇA'),
       (13, 1, 'FALTA DE ENERGIA'),
       (21, 2, 'AGUARDANDO CARCAÇAS'),
       (22, 2, 'CÂMARA FECHADA'),
       (31, 3, 'TROCA DE TURNO'),
       (32, 3, 'INTERVALO'),
       (33, 3, 'REUNIÃO'),
       (41, 4, 'INSPEÇÃO SIF'),
       (42, 4, 'LIMPEZA DA LINHA');

-------------------------------------------------------------------------------
-- The closed order of the report
-------------------------------------------------------------------------------

INSERT INTO kavro_pcp.ordem_producao
       (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia, sequencial_produto, id_parametro_lote,
        id_lote_abate, data, data_abate, quantidade, codigo_unidade_medida, situacao, placa, numero_certificado,
        observacao_ordem_producao)
VALUES (1014, 101, 1, 1, 1, 2, 1, current_date, current_date - 1, 4500, 'KG', 'A', 'RLT5F67', 'CERT-2026-0147',
        'Ordem encerrada: imprimir o resumo de pesagem.');

-- Weighing n (1..180): products in turns of 45 (CONTRAFILE, PICANHA,
-- ALCATRA, MAMINHA); every fourth a buffalo; quality PADRÃO, PREMIUM,
-- INDUSTRIAL in turn, every eleventh none; hooks with tares on every other
-- weighing of the first two products.  Weights vary deterministically.
INSERT INTO kavro_pec.pesagem_desossa
       (id_ordem_producao, numero, peso, sequencial_produto, id_parametro_lote, forma_entrada, data_movimento,
        nome_terminal, usuario, id_especie_gado, id_tipificacao_gado, id_qualidade_carcaca,
        tara_gancheira, tara_carretilha, tara_balancim)
SELECT 1014, n,
       round((CASE (n - 1) / 45 WHEN 0 THEN 21.0 WHEN 1 THEN 1.1 WHEN 2 THEN 18.0 ELSE 1.0 END
              + ((n * 37) % 100) / CASE (n - 1) / 45 WHEN 1 THEN 400.0 WHEN 3 THEN 400.0 ELSE 40.0 END)::numeric, 3),
       CASE (n - 1) / 45 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 3 ELSE 6 END,
       2, 'B', localtimestamp(0) - interval '4 hours' + n * interval '1 minute', 'DEMO', 'operador',
       CASE WHEN n % 4 = 0 THEN 3 ELSE 1 END,
       CASE WHEN n % 2 = 0 THEN 3 ELSE 1 END,
       CASE WHEN n % 11 = 0 THEN NULL ELSE 1 + n % 3 END,
       CASE WHEN n <= 90 AND n % 2 = 0 THEN 1.200 ELSE 0 END,
       CASE WHEN n <= 90 AND n % 2 = 0 THEN 3.300 ELSE 0 END,
       CASE WHEN n % 5 = 0 THEN 0.800 ELSE NULL END
  FROM generate_series(1, 180) AS n;
